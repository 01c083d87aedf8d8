/*
 * Hands the command line to kelvomar::app::Main and returns its exit status.
 */
#include "app/run.h"

int main(int argc, char** argv) { return kelvomar::app::Main(argc, argv); }
