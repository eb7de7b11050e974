/*
 * Hands the command line to RunHunt and returns its exit code.
 */
#include "Cli.h"

int main(int argc, char** argv) {
    return RunHunt(argc, argv);
}
