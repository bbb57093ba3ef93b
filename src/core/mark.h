// The marked area: its anchor (where marking started) and its end (the
// cursor while marking), in lines and byte columns.
#pragma once

#include <cstdint>

struct MarkState {
    std::int32_t anchorLine = 0;
    std::int32_t anchorColumn = 0;
    std::int32_t endLine = 0;
    std::int32_t endColumn = 0;
};
