#pragma once
// The global-variables object (a plain script object), whose slots are the global variables; null
// before the game is prepared.

class VQObjectBase;

extern VQObjectBase* g_GlobalObject;
