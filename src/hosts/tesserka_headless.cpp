#include "hosts/headless_host.h"

int main(int argc, char** argv) { return HeadlessMain(argc, argv); }
