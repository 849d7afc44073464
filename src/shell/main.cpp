/*
 * Hands the arguments after the program name to appMain and returns its result as the exit code.
 */
#include <string>
#include <vector>

#include "shell/app/application.h"

int main(int argc, char** argv) { return loom::appMain(std::vector<std::string>(argv + 1, argv + argc)); }
