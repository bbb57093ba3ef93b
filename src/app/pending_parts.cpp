#include "app/pending_parts.h"

void InitCommands() {}
void InitToolbarButtons() {}
void LoadKeyConfiguration() {}
void LoadToolbarConfiguration() {}
