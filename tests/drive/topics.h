/*
 * Declares one function per topic that enters its commands into a table, and gathers all the
 * topics into a single table.
 */
#pragma once

// The commands come in topics, each in a file of its own.

#include "drive/command.h"

namespace loom::drive {

void addScriptCommands(CommandTable& table);
void addCourseCommands(CommandTable& table);
void addLanguageCommands(CommandTable& table);
void addWindowCommands(CommandTable& table);
void addInputCommands(CommandTable& table);
void addRunCommands(CommandTable& table);
void addResponseCommands(CommandTable& table);
void addFieldCommands(CommandTable& table);
void addMenuCommands(CommandTable& table);
void addMapCommands(CommandTable& table);
void addAlertCommands(CommandTable& table);
void addChooserCommands(CommandTable& table);
void addEditorCommands(CommandTable& table);
void addMediaCommands(CommandTable& table);

// Builds a new table on each call, so callers share no state through it. A new topic must be
// declared above and also called here, or its commands stay out of the table and out of what help
// lists. It is inline because several source files include this header.
inline CommandTable allCommands() {
    CommandTable table;
    addScriptCommands(table);
    addCourseCommands(table);
    addLanguageCommands(table);
    addWindowCommands(table);
    addInputCommands(table);
    addRunCommands(table);
    addResponseCommands(table);
    addFieldCommands(table);
    addMenuCommands(table);
    addMapCommands(table);
    addAlertCommands(table);
    addChooserCommands(table);
    addEditorCommands(table);
    addMediaCommands(table);
    return table;
}

}  // namespace loom::drive
