// The end of the edit window: the settings are saved and the text store and
// lists are released.
#pragma once

void SaveSettingsAndRelease();
