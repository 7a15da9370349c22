// Included ahead of every file by the ThreadSanitizer preset: a loop built in
// copies per instruction set is chosen by a resolver that the dynamic loader runs
// before the sanitizer's runtime is up, and the sanitizer's hooks in it end the
// program before main. Under it each such loop is built once.
#pragma once
#define target_clones(...)
