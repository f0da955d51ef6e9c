#pragma once

// The program's shared state at the start and end of a window test: nothing
// left from an earlier test (commands, enable checks, message box handler),
// the default settings, and the program folder the test wrote.

#include <filesystem>

#include "shell/commands.h"
#include "shell/messages.h"
#include "support/corestate.h"

namespace tavisol::testsupport {

inline void StartProgramIn(const std::filesystem::path &programFolder) {
    ClearCommandHandlers();
    ClearFormatChangeHandlers();
    StartCoreIn(programFolder);
}

inline void EndProgram() {
    SetMessageBoxHandler(nullptr);
    ClearCommandHandlers();
    ClearFormatChangeHandlers();
    EndCore();
}

} // namespace tavisol::testsupport
