// Where the licences dialog finds the licence file.
#pragma once

#include <QString>

// The licence file of a program that runs from programmordner: relativ to that folder when
// it is installed there; for a program inside the build folder bauordner, the source tree's
// quelldatei. Empty when neither exists.
QString lizenzdatei_finden(const QString& programmordner, const QString& relativ,
                           const QString& bauordner, const QString& quelldatei);
// The same with this build's installation layout, build folder and source tree.
QString lizenzdatei_finden(const QString& programmordner);
