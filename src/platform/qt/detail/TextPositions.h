#pragma once
// Caret positions between a text control and its widget. The controls count
// characters (code points) and keep line breaks as "\r\n"; the widgets count
// UTF-16 units, and a multi-line editor shows a line break as one "\n".

#include <QString>

namespace qthost::detail {

// `collapse`: the widget shows each "\r\n" of the control's text as one unit.
int ToWidgetPos(const QString& model, int modelPos, bool collapse);
int ToModelPos(const QString& model, int widgetPos, bool collapse);

QString ToDisplayText(const QString& model);   // "\r\n" -> "\n"
QString FromDisplayText(const QString& shown); // lone "\n" -> "\r\n"

// What the widget made of the text (a paste) limited to maxLength
// characters: the inserted part is cut so the text does not grow beyond the
// limit, as typing is refused beyond it. 0: no limit.
QString LimitInsertion(const QString& before, const QString& after, int selStart, int selLength, int maxLength);

}  // namespace qthost::detail
