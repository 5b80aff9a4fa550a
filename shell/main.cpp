// Process entry of Brikavela.
#include "shell/main_loop.h"

int main() {
    return runBrikavela();
}
