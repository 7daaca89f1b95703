#pragma once
// A push button whose caption breaks into lines at blanks to fit its width.

#include <QPushButton>

namespace velmor {

class BotonVariasLineas : public QPushButton {
public:
    BotonVariasLineas(const QString& texto, QWidget* padre);
    // Flags for the caption's drawing inside the button.
    static constexpr int kFlagsTexto = Qt::AlignCenter | Qt::TextWordWrap;
    // The rectangle the caption may use.
    QRect rectanguloTexto() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace velmor
