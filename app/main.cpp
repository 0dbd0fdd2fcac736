// Entry point: command-line arguments are ignored on purpose.
#include "app/run.h"

int main() { return langexport::runExport(); }
