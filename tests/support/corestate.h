#pragma once

// The shared state without windows at the start and end of a test: the
// location and marks, the settings and the program folder of a fresh program.

#include <filesystem>

#include "engine/engine.h"
#include "shell/appstate.h"
#include "shell/programfolders.h"
#include "shell/sharedsettings.h"

namespace tavisol::testsupport {

// Not SetInitialValues alone: it leaves the altitude window as it finds it,
// and an earlier test may have switched it on.
inline void ResetSettings() { sharedSettingsForTesting() = engine::DefaultSettings(); }

inline void StartCoreIn(const std::filesystem::path &programFolder) {
    ResetAppState();
    ResetSettings();
    setProgramFolderForTesting(programFolder);
}

inline void EndCore() {
    setProgramFolderForTesting({});
    ResetAppState();
    ResetSettings();
}

} // namespace tavisol::testsupport
