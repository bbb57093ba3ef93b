// What the keyword-help viewer tqe-view shows: its first argument names the
// books ("a+b"), the rest is the topic.  The book "man" is the system's
// manual; any other is a help library (the TQE.HLP format) found as <book>,
// <book>.inf, <book>.hlp or <book>.txt along BOOKSHELF, or beside the
// viewer when BOOKSHELF is not set.  Private to the layer.
#pragma once

#include <string>
#include <vector>

#include "platform/help/help_library.h"

namespace layer {

struct ViewerContent {
    std::string title;         // UTF-8
    helplib::Library library;  // what the viewer's index and panels offer
    USHORT panel = 0;          // the panel shown first
    bool fixedPitch = false;   // a manual page, laid out in columns
};

// `arguments` are the viewer's own (without the program name), UTF-8.
// `programDirectory` is where the viewer lies.
ViewerContent KeywordViewerContent(const std::vector<std::string>& arguments,
                                   const std::string& programDirectory);

}  // namespace layer
