#pragma once
// The model choice of a printing window: its list filled with the default model chosen,
// its buttons named after the chosen model, its keys.

#include <QStringList>

#include <functional>

class QComboBox;
class QEvent;
class QPushButton;

namespace velmor
{

// The listing's models in the list, the default one chosen (none when it is not among
// them); no change signal.
void PonModelosEnLista(QComboBox* cmb, const QStringList& modelos, const QString& predeterminado);
// The box of a listing without models.
void AvisaSinModelos(const QString& listado);
// "Listar Modelo " and "Predetermina Modelo " with the chosen model ("¿?" without one),
// enabled only with one; listar may be null.
void RotulaModeloElegido(const QComboBox* cmb, QPushButton* listar, QPushButton* predetermina);
// Delete leaves no model chosen, Return or Enter calls alElegir, Escape does nothing.
// True when the key was taken.
bool TeclaEleccionModelo(QComboBox* cmb, QEvent* e, const std::function<void()>& alElegir);

} // namespace velmor
