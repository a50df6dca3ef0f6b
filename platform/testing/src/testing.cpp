/*
 * Gives tests one front for steering and inspecting the replaced layers below: each function
 * passes its call on to win32, qelcore, qelui or qelappsupport. No state is kept here, so what one
 * test sets or leaves behind lasts in those layers until Reset.
 */
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <qelcore/utility/RefCounted.h>
#include <qelui/ui/UI_Node.h>

#include "qelappsupport_standin.h"
#include "qelcore_standin.h"
#include "qelui_standin.h"
#include "win32_standin.h"

namespace standin::testing {

void Reset() {
    // The result is dropped on purpose: a failure that nobody collected must not surface in the
    // next test.
    Modal::TakeUnreportedFailures();
    // qelui goes first and qelcore last, so the cleanup of the user interface still finds the
    // layers beneath it as they were.
    qelui::standin::Reset();
    win32::standin::Reset();
    qelappsupport::standin::Reset();
    qelcore::standin::Reset();
}

void Clock::Advance(std::chrono::milliseconds step) { qelcore::standin::Advance(step); }
std::chrono::milliseconds Clock::Now() { return qelcore::standin::Now(); }
std::size_t Clock::PendingTasks() { return qelcore::standin::ScheduledTasks(); }

std::vector<AssertionEntry> TakeAssertions() {
    std::vector<AssertionEntry> out;
    for (auto& r : qelcore::standin::TakeAssertions())
        out.push_back({r.function, r.file, r.line, r.expression, r.message, r.dictionary});
    return out;
}
std::size_t PendingAssertions() { return qelcore::standin::PendingAssertions(); }
std::vector<std::string> TakeTopLevelFailures() { return qelcore::standin::TakeTopLevelFailures(); }
std::size_t PendingTopLevelFailures() { return qelcore::standin::PendingTopLevelFailures(); }
std::vector<std::string> TakeDiagnostics() { return qelcore::standin::TakeDiagnostics(); }

void Locale::Set(std::uint32_t lcid, const std::string& language, const std::string& country) {
    win32::standin::SetUserLocale(lcid, language, country);
}
void Locale::FailQueries(bool fail) { win32::standin::SetLocaleQueriesFail(fail); }

void Features::Enable(const std::string& name, bool enabled) { qelappsupport::standin::SetFeature(name, enabled); }

void Folders::SetGlobalPrefDir(const std::filesystem::path& path) { qelcore::standin::SetGlobalPrefDir(path); }
void Folders::SetUserDocumentsDir(const std::filesystem::path& path) { qelcore::standin::SetUserDocumentsDir(path); }

void Core::SetLumaFirst(bool value) { qelcore::standin::SetLumaFirst(value); }
void Core::AddTranslation(const std::string& path, const std::wstring& text) {
    qelcore::standin::AddTranslation(path, text);
}
std::vector<std::wstring> Core::TakeOpenedURLs() { return qelcore::standin::TakeOpenedURLs(); }
void Core::RunInitializers() { qelcore::standin::RunInitializers(); }
void Core::TerminateInitializers() { qelcore::standin::TerminateInitializers(); }
std::vector<std::string> Core::InitializerOrder() { return qelcore::standin::InitializerOrder(); }

void Skins::SetVersion(int version) { qelui::standin::SetSkinVersion(version); }

std::size_t LiveTimers() { return win32::standin::LiveTimers(); }
// Asks the counting class itself and not a standin namespace.
std::size_t LiveCountedObjects() { return qelcore::utility::RefCountedObject::LiveCount(); }
// The pointers hold no reference, so they are good only while the nodes live.
std::vector<qelui::ui::UI_Node*> LiveNodes() { return qelui::standin::LiveNodes(); }

// Searches the live nodes of all windows, also those in no tree, whereas detail::FindIn starts
// from one root. With a duplicate identifier the first in the list wins; null when none has it.
qelui::ui::UI_Node* FindNode(const std::string& identifier) {
    for (auto* node : qelui::standin::LiveNodes())
        if (node->UI_GetNodeID() == identifier) return node;
    return nullptr;
}

}  // namespace standin::testing
