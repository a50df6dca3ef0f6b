// The standard dialogs: answers from the queues, every showing recorded.
#include <qelui/dialogs/StandardDialogs.h>

#include <any>
#include <filesystem>

#include <qelcore/string/Conversions.h>

#include "qelui_standin.h"

namespace qelui {
namespace {
// One list for file dialogs, errors and confirmations, so the order in which they were shown is
// kept across kinds.
std::vector<standin::StandardDialogRecord>& records() {
    static std::vector<standin::StandardDialogRecord> log;
    return log;
}
}  // namespace

namespace dialogs {

OS_FileDialog::OS_FileDialog(const char* kind, ui::UI_Node* parent, FileDialogFilterList filters, int filterIndex,
                             std::wstring defaultName, unsigned options)
    : kind_(kind), parent_(parent), filters_(std::move(filters)), filterIndex_(filterIndex),
      defaultName_(std::move(defaultName)), options_(options) {}

// The showing is recorded before the answer is fetched, so a dialog that has no answer waiting
// still appears in the records.
int OS_FileDialog::RunModal() {
    standin::StandardDialogRecord record;
    record.kind = kind_;
    record.parent = parent_;
    // Each filter becomes one UTF-8 string, "description|extension|macExtension".
    for (const auto& filter : filters_)
        record.filters.push_back(qelcore::string::UTF16to8(filter.description) + "|" +
                                 qelcore::string::UTF16to8(filter.extension) + "|" +
                                 qelcore::string::UTF16to8(filter.macExtension));
    record.filterIndex = filterIndex_;
    record.defaultName = defaultName_;
    record.options = options_;
    record.defaultFolder = defaultFolder_.Path();
    records().push_back(record);

    // Clears the result of an earlier run, so that running the same dialog again and cancelling it
    // does not leave the old file behind.
    file_ = qelcore::filesupport::File();
    response_ = kResponseCancel;
    const std::optional<std::any> answer =
        standin::PopAnswer(standin::AnswerKind::kFileDialog, std::string("file ") + kind_ + " dialog");
    // No answer counts as cancel, and so does an empty path just below. Only a non-empty path
    // gives kResponseOk.
    if (!answer) return response_;
    // The answer must hold exactly a std::filesystem::path; a string in its place makes any_cast
    // throw. The reference points into answer, which therefore has to stay alive while path is
    // used.
    const auto& path = std::any_cast<const std::filesystem::path&>(*answer);
    if (path.empty()) return response_;
    file_ = qelcore::filesupport::File(path);
    response_ = kResponseOk;
    return response_;
}

// Takes no answer from a queue: it records the message and returns at once.
void SimpleErrorMessageBox(const glyphon::SupplierInterface*, const std::wstring& title, const std::wstring& message,
                           ui::UI_Node* parent, const std::wstring& buttonText) {
    standin::StandardDialogRecord record;
    record.kind = "error";
    record.parent = parent;
    record.title = title;
    record.message = message;
    record.buttons = {buttonText};
    records().push_back(record);
}

bool SimpleConfirmationBox(const glyphon::SupplierInterface*, const std::wstring& title, const std::wstring& message,
                           ui::UI_Node* parent, const std::wstring& acceptText, const std::wstring& cancelText) {
    standin::StandardDialogRecord record;
    record.kind = "confirmation";
    record.parent = parent;
    record.title = title;
    record.message = message;
    // The accept text comes first and the cancel text second; readers of the record depend on that
    // order.
    record.buttons = {acceptText, cancelText};
    records().push_back(record);
    const std::optional<std::any> answer = standin::PopAnswer(standin::AnswerKind::kConfirmation, "confirmation box");
    // A missing answer counts as a refusal. The answer must hold a bool, since any_cast does no
    // conversion and an int 1 would throw.
    return answer && std::any_cast<bool>(*answer);
}

}  // namespace dialogs

namespace standin {
// Hands over the records and leaves the list empty for the next round.
std::vector<StandardDialogRecord> TakeStandardDialogs() { return std::exchange(records(), {}); }
}  // namespace standin
}  // namespace qelui
