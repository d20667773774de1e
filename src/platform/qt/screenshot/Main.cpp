/*
 * Runs the screenshot tool on the command line; its result is the exit code.
 */
#include "qt/Screenshot.h"

int main(int argc, char** argv) { return qthost::RunScreenshotTool(argc, argv); }
