#pragma once

#include "core/XMLElement.h"

// One attribute: its name, and the text between its double quotes (none
// when the quotes are empty).
class XMLParameter : public XMLElement {};
