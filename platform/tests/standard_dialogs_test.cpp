// The standard file dialogs and message boxes: answered from the queues, recorded as shown.
#include <gtest/gtest.h>

#include <qelui/dialogs/StandardDialogs.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui::dialogs;
namespace testing_ = standin::testing;

// The dialogs here return without a user: each one that needs an answer takes the next from a
// queue filled beforehand. What a dialog would have shown is recorded, and `Take` hands the
// records over in the order of display. Running out of answers counts as a refusal and leaves one
// diagnostic, so a test must queue its answers before it runs the dialogs.
class StandardDialogs : public testing_::PlatformTest {};

TEST_F(StandardDialogs, FileDialogsAnswerFromTheQueueAndRecordWhatTheyShowed) {
    const FileDialogFilterList filters{{L"Preset Files (*.presets)", L"presets", L"presets"}};
    // Answers are used in the order they are queued: the open dialog gets the path and the save
    // dialog gets the empty one.
    testing_::Answers::FileDialog(TempDir() / "in.presets");
    testing_::Answers::FileDialog({});
    OS_FileOpenDialog open(nullptr, filters, 0, 1);
    EXPECT_EQ(open.RunModal(), 1);
    EXPECT_EQ(open.GetFile().GetName(), L"in.presets");
    EXPECT_EQ(open.GetFile().Path(), TempDir() / "in.presets");

    OS_FileSaveAsDialog save(nullptr, filters, 0, L"My Preset", 2);
    save.SetDefaultDirectory(qelcore::filesupport::commondirs::UserDocumentsDir());
    EXPECT_EQ(save.RunModal(), 0); // an empty path cancels
    EXPECT_EQ(save.GetResponse(), 0);
    EXPECT_TRUE(save.GetFile().Path().empty());

    OS_FileOpenDialog unanswered(nullptr, filters, 0, 1);
    // Both queued answers are used up by now. The result is the same as for a cancelled dialog,
    // and only the diagnostic tells the two apart.
    EXPECT_EQ(unanswered.RunModal(), 0);
    EXPECT_EQ(testing_::TakeDiagnostics().size(), 1u);

    const auto shown = testing_::StandardDialogs::Take();
    // The unanswered dialog is recorded as well, hence three records for two answers.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, "open");
    // A filter is recorded as its three fields joined with "|".
    EXPECT_EQ(shown[0].filters, std::vector<std::string>{"Preset Files (*.presets)|presets|presets"});
    EXPECT_EQ(shown[0].options, 1u);
    EXPECT_EQ(shown[1].kind, "save");
    EXPECT_EQ(shown[1].defaultName, L"My Preset");
    EXPECT_EQ(shown[1].options, 2u);
    // The documents folder resolves to a place under the test's temporary directory, so the check
    // does not depend on the user's own folders.
    EXPECT_EQ(shown[1].defaultFolder, TempDir() / "documents");
}

TEST_F(StandardDialogs, MessageBoxesAreRecordedAndConfirmationsAnswered) {
    // An error box only informs, so it takes nothing from the confirmation queue: the true queued
    // next is still there for the first question.
    SimpleErrorMessageBox(nullptr, L"Title", L"Message", nullptr, L"OK");
    testing_::Answers::Confirmation(true);
    testing_::Answers::Confirmation(false);
    EXPECT_TRUE(SimpleConfirmationBox(nullptr, L"Q", L"Replace?", nullptr, L"&Replace", L"&Cancel"));
    EXPECT_FALSE(SimpleConfirmationBox(nullptr, L"Q", L"Replace?", nullptr, L"&Replace", L"&Cancel"));
    EXPECT_FALSE(SimpleConfirmationBox(nullptr, L"Q", L"Unanswered", nullptr, L"&Replace", L"&Cancel"));
    EXPECT_EQ(testing_::TakeDiagnostics().size(), 1u);
    const auto shown = testing_::StandardDialogs::Take();
    // One error box and three confirmations, the unanswered one included.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, "error");
    EXPECT_EQ(shown[0].title, L"Title");
    EXPECT_EQ(shown[0].message, L"Message");
    EXPECT_EQ(shown[0].buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(shown[1].kind, "confirmation");
    EXPECT_EQ(shown[1].buttons, (std::vector<std::wstring>{L"&Replace", L"&Cancel"}));
}

}  // namespace
