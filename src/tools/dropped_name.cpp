/*
 * Answers questions about a drag, gaining access to its structure before reading it.
 * AnswerSingleItemDrag gives the structure back itself, whereas the two queries leave that to
 * their caller, who may need both answers.
 */
#include "tools/dropped_name.h"

#include "platform/file_dialog.h"

namespace {

std::string NameOf(HSTR name)
{
    std::string text(kFileDialogNameSize, '\0');
    // Cut to the length the query returns, so that no padding zeros stand between directory and
    // name when they are joined.
    text.resize(DrgQueryStrName(name, static_cast<ULONG>(text.size()), text.data()));
    return text;
}

}  // namespace

std::string DroppedFileName(PDRAGINFO info)
{
    if (!DrgAccessDraginfo(info) || DrgQueryDragitemCount(info) != 1) {
        return {};
    }
    const PDRAGITEM item = DrgQueryDragitemPtr(info, 0);
    return item ? NameOf(item->hstrContainerName) + NameOf(item->hstrSourceName) : std::string();
}

bool DroppedItemIsObject(PDRAGINFO info)
{
    const PDRAGITEM item = DrgAccessDraginfo(info) ? DrgQueryDragitemPtr(info, 0) : nullptr;
    return item != nullptr && DrgVerifyRMF(item, "DRM_OBJECT", "DRF_OBJECT");
}

MRESULT AnswerSingleItemDrag(MPARAM mp1)
{
    auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
    if (!DrgAccessDraginfo(info)) {
        return MPFROM2SHORT(DOR_NODROPOP, 0);
    }
    const bool one = DrgQueryDragitemCount(info) == 1;
    DrgFreeDraginfo(info);
    return one ? MPFROM2SHORT(DOR_DROP, DO_MOVE) : MPFROM2SHORT(DOR_NEVERDROP, 0);
}
