#pragma once
// A small help file for program tests: every topic the programs ask for, each named
// "Help topic N" with the text "Text of topic N.", and an index of them all. Programs
// need QNT.HLP to start.
#include <string>

#include "platform/fake/fake_platform.h"

namespace qnt {

std::string TestHelpImage();
// Writes TestHelpImage() to `relPath` below the fake suite directory.
void PutTestHelpFile(FakePlatform& os, const std::string& relPath = "QNT.HLP");

}  // namespace qnt
