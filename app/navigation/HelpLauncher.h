#pragma once

#include <QString>

// Opens the help: the first *.html file in the folder (by default help/ of the application
// directory), with the desktop's default handler. Answers false when the folder holds none
// (nothing is opened).
bool LaunchHelp(const QString& helpFolder = {});
// The file LaunchHelp opens; empty when there is none.
QString HelpFilePath(const QString& helpFolder);
