// The control link: its bracket, its icon and its state.

#include <qelmorrinvesp/controls/UI_ControlLink.h>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/utility/ResourceManager.h>

#include <memory>

namespace qelmorrinvesp::controls {

using qelcore::geom::PointT;
using qelcore::geom::RectT;
using qelui::controls::kButtonOn;

namespace {

constexpr int kToolTipWidth = 400;
constexpr float kBracketWidth = 10;

// The link icon, read afresh for every message from the node manager's resources.
void supply_link_icon(qelui::ui::Message* message) {
    // Other kinds of message are ignored. Each early return leaves the message as it came, and a
    // draw that gets no image shows the bracket alone.
    auto* supply = dynamic_cast<qelui::controls::UI_PictureSupplyMessage*>(message);
    if (!supply) return;
    const qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get(false);
    const qelui::utility::ResourceManager* resources = manager ? manager->GetResourceManager() : nullptr;
    if (!resources) return;
    const std::string name = UI_ControlLink::IconResourceName(qelui::ui::GetIconType());
    std::vector<unsigned char> bytes;
    if (!resources->GetBinary(qelcore::string::UTF8to16(name), L"png", bytes)) return;
    int width = 0;
    int height = 0;
    // Reads the size while bytes still holds the data; the image constructor below takes the
    // vector over by move.
    if (!qelui::glyphon::DecodeImageSize(bytes, width, height)) return;
    const qelui::glyphon::ImageP image(new qelui::glyphon::ImageInterface(name, 1, width, height, std::move(bytes)));
    supply->SetImage(image.get());
}

} // namespace

UI_ControlLink::UI_ControlLink() : mIconButton(new qelui::controls::UI_PictureButton()) {
    UI_SetNodeID("UI_ControlLink");
    SetValue(kButtonOn); // a new link is linked
    UI_SetToolTip(mLinkToolTip, kToolTipWidth);
    UI_Invalidate();
    // One shared function object serves both the icon button and UI_Draw, so the two get their
    // icon from the same source.
    mImageSupply = std::make_shared<std::function<void(qelui::ui::Message*)>>(&supply_link_icon);
    UI_Invalidate();
    mIconButton->SetImageSupplyFunction(mImageSupply);
    SetSpringLoaded(false); // each click toggles
}

UI_ControlLink::~UI_ControlLink() = default;

// Type 2 gives "KR9_LinkIcon_D"; any other type gives "KR9_LinkIcon".
std::string UI_ControlLink::IconResourceName(int iconType) {
    std::string name = std::string("KR9_") + "LinkIcon";
    if (iconType == 2) name += "_D";
    return name;
}

// The tooltip is emptied just when the link is neither on nor clickable, the same state in which
// UI_Draw paints nothing.
void UI_ControlLink::SetLinkValue(qelui::controls::ButtonValue value) {
    SetValue(value);
    UI_SetToolTip(value == kButtonOn || mClickable ? mLinkToolTip : std::wstring(), kToolTipWidth);
    UI_Invalidate();
}

// Hover goes out even for a link that cannot be clicked; the press handling of the button is what
// mClickable holds back.
bool UI_ControlLink::UI_DoMouseEvent(const qelui::ui::MouseEvent& event) {
    SendHover(event.GetAction());
    if (!mClickable) return false;
    return UI_Button::UI_DoMouseEvent(event);
}

// Guards again here, so that a click arriving by a route other than UI_DoMouseEvent cannot toggle
// a link that is not clickable.
void UI_ControlLink::Clicked(unsigned modifiers) {
    if (mClickable) UI_Button::Clicked(modifiers);
}

void UI_ControlLink::UI_Draw(qelui::glyphon::Glyphon* surface) const {
    // Two guides are the least that span a bracket, and the test also keeps front() and back()
    // below valid.
    if (!surface || mGuides.size() < 2 || (!mClickable && GetValue() != kButtonOn)) return;
    const RectT<float> r = UI_GetLocalRectF();
    qelui::glyphon::PathP path = qelui::glyphon::PathP::New(UI_GetDrawSupplier());
    const qelui::glyphon::Pen pen{{0, 0, 0, 1}, 2.0f};
    // One tick for each guide: guides 0, 40 and 80 give ticks at 0, 40 and 79, joined by the
    // vertical line at x 10.
    for (std::size_t i = 0; i < mGuides.size(); ++i) {
        // The last tick one unit up, so that the pen stays inside the control.
        const float y = static_cast<float>(i + 1 == mGuides.size() ? mGuides[i] - 1 : mGuides[i]);
        path->AddLine({0, y}, {kBracketWidth, y});
    }
    path->AddLine({kBracketWidth, static_cast<float>(mGuides.front())},
                  {kBracketWidth, static_cast<float>(mGuides.back())});
    surface->StrokePath(*path, pen);

    // The message wants a non-const node while drawing is const, hence the cast. The supply
    // function runs on every draw, so a changed icon type is picked up without any cache to clear.
    qelui::controls::UI_PictureSupplyMessage message(const_cast<UI_ControlLink*>(this), GetControlState(),
                                                     qelui::ui::GetIconType());
    if (mImageSupply && *mImageSupply) (*mImageSupply)(&message);
    const qelui::glyphon::ImageInterface* image = message.GetImage();
    if (!image) return;
    const float w = static_cast<float>(image->GetWidth());
    const float h = static_cast<float>(image->GetHeight());
    RectT<float> icon;
    PointT<float> offset;
    if (mClickable) {
        // The frame is a quarter larger than the image, which is centred in it. A 16 by 16 icon in
        // a control 60 high gets a 20 by 20 frame at x 3, y 20, and the image lands at 5, 22, or
        // one unit further right and down when the link is on.
        icon = {static_cast<float>(image->GetWidth() / 5), (r.height - 1.25f * h) / 2, 1.25f * w, 1.25f * h};
        if (GetValue() == kButtonOn) offset = {1, 1};
    } else {
        // The box equals the image here, so the centring terms below come to zero and the icon
        // sits flush with the right edge.
        icon = {r.width - w, (r.height - h) / 2, w, h};
    }
    // Drawn as a picture button: its outline only while clickable, the image centred.
    if (mClickable) surface->FrameRect(icon, qelui::ui::GetColor(kBorderColorID));
    surface->DrawImage(*image, {icon.left + (icon.width - w) / 2 + offset.x, icon.top + (icon.height - h) / 2 + offset.y,
                                w, h});
}

} // namespace qelmorrinvesp::controls
