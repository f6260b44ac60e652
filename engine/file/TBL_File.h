#pragma once

// Will own the file work of the phonebook module; nothing uses it yet.
class TBL_File {};
