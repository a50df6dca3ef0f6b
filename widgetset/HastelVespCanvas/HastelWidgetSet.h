// The canvas widget set: what a host canvas framework gets from get_widget_set, the one-time
// set-up of the toolkit and the core library, the host's monitors and procedures, and the
// service objects the set-up installs.
#pragma once

#include <HastelVespCanvas/HostTypes.h>

#include <brantel/dictionary.hpp>

#include <qelcore/config/Error.h>
#include <qelcore/config/Localizer.h>
#include <qelui/glyphon/ColorManagement.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/ui/UI_SuspendToolTips.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qelmorrinvesp {

namespace pilk = brantel::pilk_canvas::version_0;

/// Raises every core-library error as std::runtime_error with the message's default text,
/// its "^1" to "^4" replaced in one pass.
class QELErrorManager : public qelcore::config::ErrorManager {
public:
    QELErrorManager() = default;
    ~QELErrorManager() override = default;
    [[noreturn]] void RaiseError(int level, const char* message, std::uint32_t n1, std::int32_t n2, bool flag,
                                 const qelcore::config::ReplacementValues& values) override;
    /// The function's answer; what it throws is written to standard error ("Exception: ...")
    /// and answered with 1.
    int RunReportingErrors(std::function<int()> function) override;
};

/// Turns a localization key into its built-in default text.
class QELLocalizer : public qelcore::config::Localizer {
public:
    QELLocalizer() = default;
    ~QELLocalizer() override = default;
    std::wstring Localize(const char* key) const override;
};

/// The toolkit's node manager, with a public constructor.
class QELOSNodeManager : public qelui::ui::OS_NodeManager {
public:
    QELOSNodeManager();
    ~QELOSNodeManager() override;
};

/// The text of a default error: the message after its first "=", the placeholders "^1" to
/// "^4" replaced by the texts of the non-empty values, each at its first occurrence in the
/// message, and nothing that a replacement brought in replaced again.
std::string FormatErrorText(const char* message, const qelcore::config::ReplacementValues& values);
/// The text of a replacement value: integers in decimal, doubles in the default output form.
std::string ReplacementText(const qelcore::config::ReplacementValue& value);

// The host's monitors and procedures.
void BrightnessMonitor(const brantel::any_regular_t& value);
void FontMonitor(const brantel::any_regular_t& value);
void ThemeMonitor(const brantel::any_regular_t& value);
/// The toolkit's colour-management callback: one of the two profiles is given; the result the
/// toolkit fills is the destination handed to the host's procedure.
void QELColorManager(const qelui::glyphon::ColorDestinationProfile* color,
                     const qelui::glyphon::ImageDestinationProfile* image,
                     const qelui::glyphon::OpaqueApplicationData& data, qelui::glyphon::ManagedResult& result);
std::string CallLocalizationProc(const std::string& key, pilk::localization_proc procedure);

/// The host's procedures the widget set holds for the process, installed by Initialize.
pilk::color_management_proc GetColorManagementProc();
pilk::layout_cleanup_proc GetLayoutCleanupProc();

/// One row of the built-in keyframe theme.
struct KeyframeThemeEntry {
    std::uint32_t color_id;
    std::uint32_t kind;  // 0 clears the colour's key values, 1 sets one
    float key;
    float value1, value2, value3, value4;  // hue, saturation, brightness, alpha
    bool flag;
};
struct KeyframeThemeTable {
    const KeyframeThemeEntry* rows;
    std::size_t size;
};
KeyframeThemeTable GetKeyframeThemeTable();
void ApplyKeyframeThemeEntry(const KeyframeThemeEntry& row, qelui::ui::KeyframeThemeEditor& editor);

/// The value under the key when it is of type T exactly (a host value of another type counts as
/// absent); false, `out` untouched, otherwise.
template <class T>
bool ReadTyped(const brantel::dictionary_t& dictionary, const char* key, T& out) {
    auto it = dictionary.find(brantel::name_t(key));
    return it != dictionary.end() && it->second.is<T>() && it->second.cast(out);
}

/// The colour id of the canvas background.
inline constexpr int kCanvasBackgroundColorID = 10001;

/// Sets the toolkit and the core library up once for the widget sets that use them: the first
/// call sets up, later ones do nothing until the last widget set shuts down, after which the
/// next call sets everything up again. A set-up that fails is tried again by the next call.
void InitializeFrameworkOnce();

class HastelWidgetSet : public pilk::ICanvasWidgetSet {
public:
    HastelWidgetSet();
    ~HastelWidgetSet() override;

    bool Initialize(const brantel::dictionary_t& host) override;
    const brantel::dictionary_t& GetMonitors() override;
    brantel::virtual_machine_t& GetVirtualMachine() override;
    brantel::any_regular_t HandleMessage(const brantel::name_t& message, const brantel::any_regular_t& value) override;
    /// Tears the shared state down when no other widget set that was set up still uses it.
    void Shutdown() override;
    HWND CreateCanvas(const char* text, std::uint32_t size, std::shared_ptr<brantel::sheet_t> modelSheet,
                      const brantel::dictionary_t& parameters, brantel::sheet_t** layoutSheet,
                      brantel::name_t* rootKind, brantel::dictionary_t* rootParameters,
                      qelui::ui::UI_Node** container) override;

private:
    /// Runs the set-up and counts this widget set among the users of the shared state.
    void SetUp();

    brantel::dictionary_t mMonitors;
    std::unique_ptr<qelui::ui::UI_SuspendToolTips> mToolTipSuspender;
};

} // namespace qelmorrinvesp
