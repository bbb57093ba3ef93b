#include "app/pending_parts.h"

void InitToolbarButtons() {}
void LoadKeyConfiguration() {}
void LoadToolbarConfiguration() {}
