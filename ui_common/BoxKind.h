#pragma once

// The message box's kind: it chooses the button captions. Information, Error and Question show
// OK and Cancel; the others name their buttons.
enum class BoxKind : int {
    Information = 1,
    Error = 2,
    Question = 3,
    YesNo = 4,        // Yes, No
    OkBack = 5,       // OK, Back
    ActivateCancel = 6, // Activate, Cancel
    RetryCancel = 7,  // Retry, Cancel
};
