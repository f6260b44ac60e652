#pragma once

// Will own the SIM toolkit menus and answers.
class TBL_Stk {};
