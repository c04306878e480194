// BROWSEFORMFIELDS$WINDOW: the processed-controls browser, titled at design "Browse the
// WindowControls file" (the browser sets "Processed controls for " + procedure when it opens).
//
// A drop list of the variant's markers bound to kBrowseMarkerUse with rows from the list
// source kBrowseMarkersSource, the list of the page rows (source kBrowseRowsSource) with the
// columns Label, Description, Type and Control Text, and the buttons Insert, Change, Delete
// and Exit. The list reports its scrolling to the program (ReportsScrolling) instead of
// scrolling by itself: the program keeps only a page of rows. The window is resizable; the
// browser keeps its controls in place with the window-resize service.
//
// The definition is built once, on first use, and is read-only afterwards (any thread may
// open it).
#ifndef TWIQLIB_WINDOWS_BROWSE_WINDOW_H_
#define TWIQLIB_WINDOWS_BROWSE_WINDOW_H_

#include <string_view>

#include "runtime/window/definition.h"
#include "twiqlib/bindings/export.h"

namespace twiq {

inline constexpr std::string_view kBrowseMarkerUse = "LOC:UniqueMarker";
inline constexpr std::string_view kBrowseMarkersSource = "AID";
inline constexpr std::string_view kBrowseRowsSource = "BRW1";

inline constexpr int kBrowseMarkerFeq = 1;  // ?LOC:UNIQUEMARKER
inline constexpr int kBrowseListFeq = 2;    // ?BROWSE:1
inline constexpr int kBrowseInsertFeq = 3;  // ?INSERT "&Insert"
inline constexpr int kBrowseChangeFeq = 4;  // ?CHANGE "&Change"
inline constexpr int kBrowseDeleteFeq = 5;  // ?DELETE "&Delete"
inline constexpr int kBrowseCloseFeq = 6;   // ?CLOSE "&Exit"

inline constexpr std::string_view kBrowseListFormat =
    "80L(2)|M~Label~@s80@92L(2)|M~Description~@s100@72L(2)|M~Type~@s20@"
    "80L(2)|M~Control Text~@s255@";

TWIQ_INTERNAL_API const rt::WindowDefinition& BrowseWindowDefinition();

}  // namespace twiq

#endif  // TWIQLIB_WINDOWS_BROWSE_WINDOW_H_
