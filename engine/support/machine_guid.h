#pragma once
// The machine identity text: /etc/machine-id, else the D-Bus machine id, else a fixed text with the
// host name. The same on every call of one machine.

#include <string>

std::string get_machine_guid();
