#pragma once

// Marks a text of a window-free layer as a source text of the interface's translations: it stays the plain
// (Chinese) text there, lupdate collects it under `context`, and the page that shows it translates it with
// QCoreApplication::translate(context, text). The layers below the windows have no Qt, so this is all they
// need of the translation system.
#define ZORVANE_TRANSLATABLE(context, text) text
