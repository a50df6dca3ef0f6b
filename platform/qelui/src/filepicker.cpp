// The file picker: the user's choice of a path and the field's size.
#include <qelui/controls/UI_FilePicker.h>

#include <any>
#include <filesystem>

#include <qelcore/string/Conversions.h>

#include "qelui_standin.h"

namespace qelui::controls {

// Without an answer it returns false before the path changes or a message goes out.
bool UI_FilePicker::Browse() {
    const auto answer = standin::PopAnswer(standin::AnswerKind::kFilePicker, "UI_FilePicker::Browse");
    if (!answer) return false;
    // UTF-8 is the common step to UTF-16, whatever the platform's native path encoding.
    const std::u8string chosen = std::any_cast<std::filesystem::path>(*answer).u8string();
    path_ = qelcore::string::UTF8to16(std::string(chosen.begin(), chosen.end()));
    // Sent after the path is stored, so that a handler reading it finds the new choice.
    SendValueChangedMessage();
    return true;
}

void UI_FilePicker::Clicked(unsigned) { Browse(); }

void UI_FilePicker::DoMeasure(ui::LayoutExtents& extents) {
    extents.horizontal.length = characters_ * kCharacterWidth + kButtonWidth;
    extents.vertical.length = kHeight;
}

}  // namespace qelui::controls
