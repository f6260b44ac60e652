#pragma once

// The identification member of TBL_base: it holds nothing and does nothing.
class TBL_ORVEng {};
