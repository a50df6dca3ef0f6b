#pragma once
// The node manager: one installed instance; the modal window stack, custom settings, the
// application resource manager and image lookup.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <qelui/glyphon/Glyphon.h>
#include <qelui/svg/ICSSData.h>
#include <qelui/ui/UI_Node.h>
#include <qelui/utility/ResourceManager.h>

namespace qelui::ui {

class KeyboardEvent;
class MouseEvent;
class InputCapture;

// Custom settings: a value of any type per key.
class CustomSettingsManager {
public:
    // The value under the key, or an empty value.
    std::any Get(const std::string& key) const;
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    // The key's bool, or the default when it is absent; a value of another type raises std::bad_any_cast.
    bool GetBool(const std::string& key, bool defaultValue) const;
    void Set(const std::string& key, std::any value) { values_[key] = std::move(value); }
    void Remove(const std::string& key) { values_.erase(key); }

private:
    std::map<std::string, std::any> values_;
};

inline constexpr char RESOLVE_ICON_NAME_FROM_TYPE[] = "RESOLVE_ICON_NAME_FROM_TYPE";

class UI_NodeManager {
public:
    // The installed manager or null; the argument has no effect.
    static UI_NodeManager* Get(bool = false);
    static const UI_NodeManager* GetConst(bool = false) { return Get(); }
    virtual ~UI_NodeManager();
    UI_NodeManager(const UI_NodeManager&) = delete;
    UI_NodeManager& operator=(const UI_NodeManager&) = delete;

    // Pushing the window already on top does nothing.
    void PushModalWindow(UI_Node* window);
    void PopModalWindow(UI_Node* window);  // wherever it is on the stack
    UI_Node* GetFrontModalWindow() const;
    std::size_t GetModalDepth() const { return modal_.size(); }

    utility::ResourceManager* GetResourceManager() const { return resources_.get(); }
    // The application resource manager's image, or null.
    glyphon::ImageP GetImage(const glyphon::SupplierInterface* supplier, const std::string& name, int type,
                             const svg::ICSSDataP& css) const;
    bool HasSVGHandler() const { return svgHandler_; }
    void SetSVGHandler(bool present) { svgHandler_ = present; }
    // Null when the settings are absent.
    CustomSettingsManager* GetCustomSettingsManager() const { return settings_.get(); }
    void SetCustomSettingsManager(std::unique_ptr<CustomSettingsManager> settings) { settings_ = std::move(settings); }
    unsigned GetUniqueTimerID() { return ++lastTimerId_; }

    // Keys go to the active input capture first unless it ignores keys (an Escape it does
    // not take cancels it), then to the keyboard-event filters in order of registration, then
    // to the focused node of the front window (top of the modal stack, else the given window)
    // and up its parents to the window, until one consumes the event.
    bool DispatchKeyboardEvent(const KeyboardEvent& event, UI_Node* window = nullptr);

    // One input capture at a time: beginning one ends the active one first, then runs the
    // new one's start hook. Ending runs the end hook once (marked cancelled when asked).
    void BeginInputCapture(const std::shared_ptr<InputCapture>& capture);
    void EndInputCapture(bool cancel = false);
    InputCapture* GetInputCapture() const { return capture_.get(); }
    // Pointer events at window coordinates (capture.cpp has the routing). The registered
    // mouse-event filters see each event first, in order of registration.
    bool DispatchMouseEvent(const MouseEvent& event, UI_Node* window);

    // A node's registration as an event filter, for as long as the token lives (or until
    // Reset). The node is held weakly: a node that dies is simply no longer asked.
    class FilterRegistration {
    public:
        ~FilterRegistration() { Reset(); }
        FilterRegistration(FilterRegistration&& other) noexcept;
        FilterRegistration& operator=(FilterRegistration&& other) noexcept;
        // Ends the registration; nothing when it has ended.
        void Reset();
        bool IsRegistered() const;

    protected:
        FilterRegistration() = default;
        FilterRegistration(UI_NodeManager* manager, UI_Node* node, bool keyboard);

    private:
        UI_NodeManager* manager_ = nullptr;
        unsigned id_ = 0;
        bool keyboard_ = false;
    };
    // Mouse-event filters see each pointer event first (UI_Node::UI_DoPreMouseEvent).
    class AddAndRemoveMouseEventFilterNode : public FilterRegistration {
    public:
        AddAndRemoveMouseEventFilterNode() = default;
        AddAndRemoveMouseEventFilterNode(UI_NodeManager* manager, UI_Node* node)
            : FilterRegistration(manager, node, false) {}
    };
    // Keyboard-event filters see each key event first (UI_Node::UI_DoPreKeyboardEvent), in
    // order of registration. The flag is stored.
    class AddAndRemoveKeyboardEventFilterNode : public FilterRegistration {
    public:
        AddAndRemoveKeyboardEventFilterNode() = default;
        AddAndRemoveKeyboardEventFilterNode(UI_NodeManager* manager, UI_Node* node, bool flag)
            : FilterRegistration(manager, node, true), flag_(flag) {}
        bool GetFlag() const { return flag_; }

    private:
        bool flag_ = false;
    };
    std::size_t GetMouseEventFilterCount() const { return filters_.size(); }
    std::size_t GetKeyboardEventFilterCount() const { return keyFilters_.size(); }

protected:
    UI_NodeManager();

private:
    std::vector<UI_NodeWeakP> modal_;
    std::unique_ptr<utility::ResourceManager> resources_;
    std::unique_ptr<CustomSettingsManager> settings_;
    mutable std::unique_ptr<utility::GlyphonImageResourceCache> images_;
    bool svgHandler_ = false;
    unsigned lastTimerId_ = 0;
    std::shared_ptr<InputCapture> capture_;
    struct Filter {
        unsigned id;
        UI_NodeWeakP node;
    };
    std::vector<Filter> filters_;
    std::vector<Filter> keyFilters_;
    std::vector<Filter>& FilterList(bool keyboard) { return keyboard ? keyFilters_ : filters_; }
    // Asks each filter of the list that is still registered and alive, in order, until one
    // consumes the event.
    bool OfferToFilters(bool keyboard, const std::function<bool(UI_Node& filter)>& ask);
    unsigned lastFilterId_ = 0;
    UI_NodeWeakP underPointer_;
};

// Constructing one installs it and runs the module initializers; destroying it terminates
// them and uninstalls it.
class OS_NodeManager : public UI_NodeManager {
public:
    ~OS_NodeManager() override;
    virtual int GetDPIAwarenessType() const { return dpiAwareness_; }
    virtual void SetDPIAwarenessType(int type) { dpiAwareness_ = type; }
    virtual unsigned GetDPIForMonitor(void*) const { return 96; }
    virtual void ForcePointerEventsToDefaultProc(bool force) { forcePointer_ = force; }
    virtual bool ShouldForcePointerEventsToDefaultProc() const { return forcePointer_; }
    virtual void* GetWin10Interface() const { return nullptr; }

protected:
    explicit OS_NodeManager(bool option = false);

private:
    int dpiAwareness_ = 0;
    bool forcePointer_ = false;
};

}  // namespace qelui::ui
