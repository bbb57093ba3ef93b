#include "app/pending_parts.h"

void ShowMainMenuPopup() {}
void ShowBlockMenuPopup() {}
void InitToolbarButtons() {}
void LoadKeyConfiguration() {}
void LoadToolbarConfiguration() {}
