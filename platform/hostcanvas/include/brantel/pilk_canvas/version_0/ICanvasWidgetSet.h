#pragma once
// What a host canvas framework asks of a widget set, and the procedures it exchanges with one.
// Values travel as brantel::any_regular_t; each procedure type is known by the name of its
// type record (the widget set registers the records).
#include <cstdint>
#include <string>

#include <memory>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>
#include <brantel/vector.hpp>
#include <win32/api.h>

namespace brantel {
class sheet_t;
class virtual_machine_t;
}  // namespace brantel

namespace qelui::ui {
class UI_Node;
}

namespace brantel::pilk_canvas {

// The bytes of a named resource, fetched with the provider's data.
typedef brantel::vector<unsigned char> (*resource_provider_t)(brantel::name_t name, void* data);

namespace version_0 {

// Called with the host's new setting (a dictionary of the monitor's keys).
typedef void (*monitor_option_t)(const brantel::any_regular_t& setting);
typedef void (*color_management_proc)(const brantel::dictionary_t& description, const brantel::any_regular_t& value,
                                      void* destination);
typedef brantel::vector<unsigned char> (*localization_proc)(const std::string& key);
typedef void (*layout_cleanup_proc)(HWND window);
typedef void (*exception_tester)(int code);
typedef void (*button_notifier_t)(brantel::name_t action, const brantel::any_regular_t& value, void* data);

class ICanvasWidgetSet {
public:
    virtual bool Initialize(const brantel::dictionary_t& host) = 0;
    virtual const brantel::dictionary_t& GetMonitors() = 0;
    virtual brantel::virtual_machine_t& GetVirtualMachine() = 0;
    virtual brantel::any_regular_t HandleMessage(const brantel::name_t& message, const brantel::any_regular_t& value) = 0;
    virtual void Shutdown() = 0;
    virtual ~ICanvasWidgetSet() = default;
    virtual HWND CreateCanvas(const char* text, std::uint32_t size, std::shared_ptr<brantel::sheet_t> modelSheet,
                              const brantel::dictionary_t& parameters, brantel::sheet_t** layoutSheet,
                              brantel::name_t* rootKind, brantel::dictionary_t* rootParameters,
                              qelui::ui::UI_Node** container) = 0;
};

}  // namespace version_0
}  // namespace brantel::pilk_canvas

// The plain exported entry of a widget set.
extern "C" brantel::pilk_canvas::version_0::ICanvasWidgetSet* get_widget_set();
