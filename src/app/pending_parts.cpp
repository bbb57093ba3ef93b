#include "app/pending_parts.h"

void InitCommands() {}
void CreateLineBuffer() {}
void InitToolbarButtons() {}
void LoadKeyConfiguration() {}
void LoadToolbarConfiguration() {}
void SetUpHelp() {}
void DestroyHelp() {}
void OpenFileByName(const char* /*name*/) {}
