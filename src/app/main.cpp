/*
 * Desktop entry point; the exit status is whatever runProgram returns.
 */
#include "app/StartUp.h"

int main(int argc, char **argv)
{
    return mirtas::runProgram(argc, argv);
}
