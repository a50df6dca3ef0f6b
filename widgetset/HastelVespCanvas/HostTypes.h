// The type records of the values the canvas widget set exchanges with its host. A value from
// the host is taken only when its record equals the expected one; records without a native
// type identity compare by their name texts, so a host that registers the same names in its
// own build is understood.
#pragma once

#include <brantel/pilk_canvas/version_0/ICanvasWidgetSet.h>
#include <brantel/typeinfo.hpp>

BRANTEL_TYPE_RECORD(brantel::pilk_canvas::version_0::monitor_option_t, "monitor_option_t:version_0:pilk_canvas:brantel")
BRANTEL_TYPE_RECORD(brantel::pilk_canvas::version_0::color_management_proc,
                    "color_management_proc:version_0:pilk_canvas:brantel")
BRANTEL_TYPE_RECORD(brantel::pilk_canvas::version_0::localization_proc, "localization_proc:version_0:pilk_canvas:brantel")
BRANTEL_TYPE_RECORD(brantel::pilk_canvas::version_0::layout_cleanup_proc,
                    "layout_cleanup_proc:version_0:pilk_canvas:brantel")
BRANTEL_TYPE_RECORD(brantel::pilk_canvas::version_0::exception_tester, "exception_tester:version_0:pilk_canvas:brantel")
BRANTEL_TYPE_RECORD(brantel::pilk_canvas::version_0::button_notifier_t, "button_notifier_t:version_0:pilk_canvas:brantel")
BRANTEL_TYPE_RECORD(brantel::pilk_canvas::resource_provider_t, "resource_provider_t:pilk_canvas:brantel")
