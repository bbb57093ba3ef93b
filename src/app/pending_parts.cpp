#include "app/pending_parts.h"

void ShowMainMenuPopup() {}
void ShowBlockMenuPopup() {}
void InitCommands() {}
void InitToolbarButtons() {}
void LoadKeyConfiguration() {}
void LoadToolbarConfiguration() {}
