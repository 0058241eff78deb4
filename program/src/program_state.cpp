/*
 * Defines the program's state record pointer, which stays null until start-up creates the record.
 */
#include "program_state.h"

std::shared_ptr<GSTRU> oGlobalState;
