#pragma once
// Document counters of the accounting base (table ContarDalVex) as the counters
// window keeps them: one row per code with, for each open fiscal year, the last
// number given and the last day of use.

#include "shell/FunMantenimiento.h"

#include <QString>

namespace velmor
{

// A check box of the window: ticked, unticked or not yet stated.
enum class MarcaContador { Gris, No, Si };

// The record on screen.
struct PantallaContador {
    QString codigo;
    QString descripcion;
    MarcaContador ctrlDia = MarcaContador::Gris;
    MarcaContador cntAuto = MarcaContador::Gris;
    QString uDia[2]; // dd/mm/yyyy or "__/__/____"; 0 previous, 1 current year
    QString cnt[2];
    bool anteAbierto = true; // the previous year's block takes input
};

FichaTabla FichaContar();
// Digits of a counter number: LongCdDo - LongCdAs.
int AnchoContador();
// The first number of a fiscal year's series: the last digit of its first day
// (dd/mm/yyyy) followed by zeros to the counter width.
QString NumeroInicialContador(const QString& fechaIni);
// "AS", "ND" and "NC" belong to the program.
bool ContadorReservado(const QString& codigo);
// The setting EjerAnte of the working company ("@@" when the accounting was never
// initiated).
QString EjercicioAnterior();
// The box of a window opened on an accounting never initiated.
void AvisaContabilidadSinIniciar();

// The screen of a stored row (values of FichaContar), or of a code with no row.
PantallaContador ContadorLeido(const QString& codigo, const std::optional<QVariantList>& v);
// The values written for the screen, in the order of FichaContar.
QVariantList ValoresContador(const PantallaContador& p);

// Where a refused record sends the focus.
enum class FocoContador { Descripcion, CtrlDia, CntAuto, UDia0, UDia1, Cnt0, Cnt1 };
// The record check: shows its message (or asks) and answers false with the box to
// correct.
bool ContadorCorrecto(const PantallaContador& p, FocoContador& foco);

// The questions of the save of a reserved counter and of a change of a stored one,
// and the installation's confirmation password; false as soon as one refuses.
bool ConfirmaGrabaContador(const QString& codigo, bool modificacion);
// The refusal of a reserved counter (its box shown), then the question and the
// password; false when the deletion must not go on.
bool ConfirmaAnulaContador(const QString& codigo);

// "+" and "-" in a number box: the number one higher, or one lower while above 0.
QString PasoContador(const QString& texto, bool mas);

} // namespace velmor
