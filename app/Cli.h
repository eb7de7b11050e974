#pragma once

// Parses argv and runs what it asks for; returns the exit code (0 ok, 1 failure,
// 2 bad argument or script line).
int RunHunt(int argc, char** argv);
