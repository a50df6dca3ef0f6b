/*
 * Turns the dialog and sub-view elements of a layout into toolkit nodes and ties them to the
 * layout engine. Each create function builds an adapter, hands it to the view holder, places it in
 * the layout tree and returns the widget node under which the element's children are built. The
 * adapter takes its node from the host's factory or makes one, and if the view holder has no root
 * yet it installs one around that node. After that, measure reports the minimum lengths and place
 * carries the computed frame over to the node.
 */
#include <qelmorrinvesp/UI_VespDialogAdapters.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/Theme.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;

const static_name_t key_grow("grow");
const static_name_t key_width("width");
const static_name_t key_height("height");
const static_name_t key_show_border("show_border");
const static_name_t key_label("label");

// The host's node for the element when its node factory supplies one of class T: null when
// it supplies none, an assertion naming the member when it supplies another kind of node.
template <class T>
boost::intrusive_ptr<T> host_node(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token, const char* function, const char* member) {
    // Null is the normal answer here: it tells the adapter to make a node of its own.
    if (!token.mClientWidgetNodeFactory) return nullptr;
    qelui::ui::UI_Node* node = token.mClientWidgetNodeFactory(keyword, parameters, parent, token);
    if (!node) return nullptr;
    // Counted first, so that a node of the wrong class goes when it is dropped.
    const boost::intrusive_ptr<qelui::ui::UI_Node> held(node);
    // The returned pointer adds its own count before the held one is dropped, so the node survives
    // the return.
    if (auto* typed = dynamic_cast<T*>(node)) return boost::intrusive_ptr<T>(typed);
    // After the report the caller gets null, as if the host had supplied nothing, and goes on with
    // a node of its own.
    detail::ReportAssertion(function, __FILE__, __LINE__, member);
    return nullptr;
}

template <class Adapter>
void add_key_handler(Adapter& adapter, const FactoryToken& token, brantel::keyboard_t::iterator& position) {
    brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
    // The handler refers to the adapter through std::ref and does not copy it, so it must not be
    // called once the adapter has gone.
    auto* handler = NewHolder<brantel::poly_key_handler_t>(cleanups, std::ref(adapter));
    position = brantel::keyboard_t::get().insert_at(brantel::keyboard_t::iterator(), *handler);
    // The cleanup runs long after this call, when the caller's variable behind the reference no
    // longer exists, so it captures a copy of the iterator.
    const brantel::keyboard_t::iterator registered = position;
    // The keyboard is shared beyond this view, so the registration has to be taken out with the
    // view's other cleanups; otherwise key events would still be dispatched to its handler.
    cleanups.push_back([registered] { brantel::keyboard_t::get().erase(registered); });
}

} // namespace

// ---- "dialog" --------------------------------------------------------------------------

UI_VespDialogAdapter::UI_VespDialogAdapter(const name_t& keyword, const dictionary_t& parameters,
                                           const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    constexpr const char* function = "qelmorrinvesp::UI_VespDialogAdapter::UI_VespDialogAdapter";
    UI_VespViewHolder& holder = token.mViewHolder;
    // Stays false when the element does not give the parameter.
    bool grow = false;
    brantel::get_value(parameters, key_grow, grow);
    mQelDialog = host_node<UI_VespDialog>(keyword, parameters, parent, token, function, "mQelDialog");
    if (!mQelDialog) {
        // Only starting values: the first place call that changes the frame sets the real size and
        // has the dialog position itself.
        const qelcore::geom::PointT<float> position(100, 100);
        const qelcore::geom::PointT<float> size(kMinimumWidth, kMinimumHeight);
        // The two constructors differ in the parent they take. A platform window is preferred, and
        // the holder's top-level node is used when there is none.
        if (HWND window = holder.GetPlatformWindow())
            mQelDialog = new UI_VespDialog(holder.GetDrawSupplier(), mDynamicName, position, size, grow, window, true,
                                           false, true, true, nullptr);
        else
            mQelDialog = new UI_VespDialog(holder.GetDrawSupplier(), mDynamicName, position, size, grow,
                                           holder.GetTopLevelParent(), true, false, true, true, nullptr);
    }
    mQelDialog->UI_SetNodeID(qelcore::string::UTF16to8(mIdentifier));
    // The dialog's own Init() turned resizing of children off, so it is set here, for a host's
    // dialog as well as for one made above.
    mQelDialog->SetResizeChildren(grow);
    // The root needs the dialog and the dialog needs the root, so the dialog is made first and
    // told of its root afterwards. The holder owns the root, and one that is already there is
    // kept.
    if (!holder.GetQELVespRoot())
        holder.SetOwnedQELVespRoot(std::make_unique<DialogQELVespRoot>(mQelDialog.get(), "dialog", token));
    mQelDialog->SetQELVespRoot(holder.GetQELVespRoot());
    // The control registered under the identifier is the dialog's content container, not the
    // dialog itself.
    holder.InsertControl(mIdentifier, NodeP(mQelDialog->GetViewContainer()));
}

UI_VespDialogAdapter::~UI_VespDialogAdapter() {
    // The child nodes are deleted explicitly because dropping this reference need not destroy the
    // dialog: someone else may still count it.
    if (mQelDialog)
        if (qelui::ui::UI_DialogViewContainer* content = mQelDialog->GetViewContainer()) content->DeleteChildren();
    mQelDialog.reset();
}

void UI_VespDialogAdapter::measure(brantel::extents_t& extents) {
    SetMeasuredLengths(extents, kMinimumWidth, kMinimumHeight);
}

void UI_VespDialogAdapter::place(const brantel::place_data_t& place) {
    // A length below the minimum is raised to it, so the dialog never gets a smaller frame than
    // measure asked for.
    const int width = std::max(place.horizontal().length_m, static_cast<std::int32_t>(kMinimumWidth)); // a constant
    const int height = std::max(place.vertical().length_m, static_cast<std::int32_t>(kMinimumHeight)); // a constant
    const RectT<float> rect(static_cast<float>(place.horizontal().position_m),
                            static_cast<float>(place.vertical().position_m), static_cast<float>(width),
                            static_cast<float>(height));
    // A second counted reference, so that the dialog outlasts the calls below even if one of them
    // leads to the adapter letting go of it.
    const boost::intrusive_ptr<UI_VespDialog> dialog = mQelDialog;
    if (qelui::ui::UI_DialogViewContainer* content = dialog->GetViewContainer()) content->UI_SetLocalRectF(rect);
    if (dialog->UI_GetLocalRectF(false) == rect) return;
    // This call marks the size change as coming from the layout. UI_VespDialog::UI_SizeChanged
    // then skips its own adjustment, which would start another layout pass from inside this one.
    dialog->SetContentSizeFromLayout({rect.width, rect.height});
    // Done once, so that later layout passes resize the dialog without moving it from where the
    // user has put it.
    if (!mPositioned) {
        dialog->Position();
        mPositioned = true;
    }
}

brantel::any_regular_t UI_VespDialogAdapter::underlying_handler() {
    // The cast fixes the type stored in the value: readers must ask for exactly UI_VespDialog*,
    // the type that the dialog's keyboard events pass too. The pointer is not counted.
    return brantel::any_regular_t(static_cast<UI_VespDialog*>(mQelDialog.get()));
}

WidgetNode CreateDialogAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                               const FactoryToken& token) {
    auto* adapter = new UI_VespDialogAdapter(keyword, parameters, parent, token);
    // The holder gets the adapter right after its creation, before the steps that use it.
    token.mViewHolder.InsertAdapter(adapter);
    const brantel::layout_attributes_t attributes = MakeDialogLayoutAttributes(*adapter);
    const brantel::vesp_t::iterator position =
        PlaceAdapter<brantel::placeable>(adapter, attributes, true, parameters, parent, token);
    brantel::keyboard_t::iterator keyPosition;
    // Fills in the key position that is then passed on in the returned widget node.
    add_key_handler(*adapter, token, keyPosition);
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, adapter->GetIdentifier(), parent,
                          ReadReverse(parameters), attributes.create_m, keyPosition);
}

// ---- "subview" and "subview_root" ------------------------------------------------------

UI_VespSubViewAdapter::UI_VespSubViewAdapter(const name_t& keyword, const dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    constexpr const char* function = "qelmorrinvesp::UI_VespSubViewAdapter::UI_VespSubViewAdapter";
    UI_VespViewHolder& holder = token.mViewHolder;
    mSubView = host_node<UI_VespSubView>(keyword, parameters, parent, token, function, "mSubView");
    if (!mSubView) mSubView = new UI_VespSubView(holder.GetDrawSupplier());
    // A length the element leaves out falls back to the default; one it gives is kept as the base
    // class read it.
    if (parameters.find(key_width) == parameters.end()) mWidth = kDefaultSize;
    if (parameters.find(key_height) == parameters.end()) mHeight = kDefaultSize;
    mSubView->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    // The border is drawn unless the element turns it off. UI_VespSubViewContainer switches it off
    // again for a sub-view that it hosts.
    bool showBorder = true;
    brantel::get_value(parameters, key_show_border, showBorder);
    mSubView->SetDrawOutline(showBorder);
    mSubView->UI_SetNodeID(qelcore::string::UTF16to8(mIdentifier));
    mSubView->SetWantsKeyboardFocus(mWantsFocus);
    mSubView->UI_Show(true);
    // The label is made but never placed: it keeps the frame its creation gave it.
    if (!mLabelString.empty()) CreateLocalizedLabel(parent, token, mLabelString);
    // The first sub-view of a view without a root becomes the root's container. One nested further
    // down finds that root and skips this block.
    if (!holder.GetQELVespRoot()) {
        auto root = std::make_unique<SubViewQELVespRoot>(mSubView.get(), "subview", token);
        // The theme is applied only when the holder names one and the toolkit finds it; otherwise
        // the sub-view's theme is left alone.
        const qelcore::utility::ImmutableString theme = holder.GetRootThemeName();
        if (!theme.empty() && qelui::ui::Theme::GetTheme(theme.ToString(), true))
            mSubView->SetThemeName(theme.ToString(), false);
        root->SetMinWidth(mPositiveWidth);
        root->SetMinHeight(mPositiveHeight);
        holder.SetOwnedQELVespRoot(std::move(root));
    }
    AddToParent(parent, mSubView, token);
    holder.InsertControl(mIdentifier, mSubView);
    // Set only for a real scale: factors 2 and 1 give the matrix {0, 0, 2, 1}, with no offset,
    // while 1 and 1 leave the node without one.
    if (mScaleX != 1.0f || mScaleY != 1.0f) mSubView->UI_SetMatrix({0, 0, mScaleX, mScaleY});
    CommonInit(parameters, parent, token);
}

UI_VespSubViewAdapter::~UI_VespSubViewAdapter() { mSubView.reset(); }

void UI_VespSubViewAdapter::measure(brantel::extents_t& extents) {
    SetMeasuredLengths(extents, mPositiveWidth, mPositiveHeight);
}

// Unlike the dialog, the sub-view takes position and lengths as the layout computed them, with no
// minimum applied here.
void UI_VespSubViewAdapter::place(const brantel::place_data_t& place) {
    mSubView->UI_SetLocalRectF({static_cast<float>(place.horizontal().position_m),
                                static_cast<float>(place.vertical().position_m),
                                static_cast<float>(place.horizontal().length_m),
                                static_cast<float>(place.vertical().length_m)});
}

WidgetNode CreateSubViewAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                const FactoryToken& token) {
    // Read here as well as in the adapter, because it decides the placement below: with a label
    // "Options" the flag is false, and without a label the string stays empty and the flag is
    // true.
    std::string label;
    brantel::get_value(parameters, key_label, label);
    auto* adapter = new UI_VespSubViewAdapter(keyword, parameters, parent, token);
    token.mViewHolder.InsertAdapter(adapter);
    const brantel::layout_attributes_t attributes = MakeSubViewLayoutAttributes(*adapter);
    // A labelled sub-view is a leaf: its label stands beside it, not inside.
    const brantel::vesp_t::iterator position =
        PlaceAdapter<brantel::placeable>(adapter, attributes, label.empty(), parameters, parent, token);
    // A sub-view registers no key handler, so it passes on an empty keyboard position where the
    // dialog passes its own.
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, adapter->GetIdentifier(), parent,
                          ReadReverse(parameters), attributes.create_m, brantel::keyboard_t::iterator());
}

} // namespace qelmorrinvesp
