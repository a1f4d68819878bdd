#pragma once
// The code area's start-up.

// Sends the base code's messages to the debug console.
void code_route_base_log();
// Adds the built-in constants.
void code_start();
