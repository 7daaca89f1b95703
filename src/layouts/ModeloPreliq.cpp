/*
 * Derives the pre-settlement model from the settlement rows instead of keeping a second full
 * table. filasPreliq copies the rows of FilasModeloLiquid, leaves two out, lets aplica overwrite
 * single fields from kCambiosPreliq and keeps the result, which GeneraModeloPreliq hands to
 * EscribeModeloBase. A field with no change listed follows the settlement table, while a changed
 * one holds its own value whatever happens there.
 */
#include "layouts/ModelosBase.h"

#include <vector>

namespace velmor
{

namespace
{

// The pre-settlement list is the settlement list less the property and owner codes
// (Cola 17, 18), with these values changed: the grid and most amounts 300 twips to the
// left, the recipient block naming the property, and the deposit share, legal reserve,
// second and third particular expenses, provision of funds and pending receipts hidden.
enum class CampoPreliq : quint8 { VarMem, SeImprime, Top, Left, Width, Height };

// One field of one row. VarMem and SeImprime read texto and the rest read numero; a text change
// left without texto would set nullptr, which the writer takes as not assigned.
struct CambioPreliq {
    qint16 cola;
    CampoPreliq campo;
    qint32 numero;
    const char* texto = nullptr;
};

using CamPre = CampoPreliq;

// clang-format off
const CambioPreliq kCambiosPreliq[] = {
    {12, CamPre::SeImprime, 0, "NN"},
    {14, CamPre::VarMem, 0, "<Finca_TxNif"},
    {15, CamPre::VarMem, 0, "<Finca_Direc"},
    {16, CamPre::VarMem, 0, "<Finca_TxMuni"},
    {71, CamPre::Left, 4950}, {72, CamPre::Left, 5700}, {73, CamPre::Left, 6165}, {74, CamPre::Left, 7230},
    {75, CamPre::Left, 7995}, {76, CamPre::Left, 8760}, {77, CamPre::Left, 9495}, {78, CamPre::Left, 10245},
    {86, CamPre::Left, 10155},
    {87, CamPre::SeImprime, 0, "NN"},
    {100, CamPre::Left, 10090},
    {101, CamPre::SeImprime, 0, "NN"},
    {102, CamPre::SeImprime, 0, "NN"}, {102, CamPre::Left, 10090},
    {103, CamPre::SeImprime, 0, "NN"}, {103, CamPre::Width, 1080},
    {104, CamPre::SeImprime, 0, "NN"}, {104, CamPre::Left, 10090},
    {105, CamPre::Left, 10245}, {106, CamPre::Left, 10245}, {107, CamPre::Left, 10245}, {108, CamPre::Left, 10245},
    {109, CamPre::Left, 10230}, {110, CamPre::Left, 10230}, {111, CamPre::Left, 10245}, {112, CamPre::Left, 10245},
    {113, CamPre::SeImprime, 0, "NN"},
    {114, CamPre::Left, 10050},
    {115, CamPre::SeImprime, 0, "NN"},
    {126, CamPre::SeImprime, 0, "NN"}, {126, CamPre::Left, 9750},
    {127, CamPre::SeImprime, 0, "NN"}, {127, CamPre::Top, 14820}, {127, CamPre::Left, 8695}, {127, CamPre::Width, 315},
    {127, CamPre::Height, 210},
    {701, CamPre::Left, 660},
    {702, CamPre::Left, 4965}, {703, CamPre::Left, 5730}, {704, CamPre::Left, 6495}, {705, CamPre::Left, 7260},
    {706, CamPre::Left, 8025}, {707, CamPre::Left, 8790}, {708, CamPre::Left, 9555}, {709, CamPre::Left, 10320},
};
// clang-format on

void aplica(FilaModeloBase& f, const CambioPreliq& c)
{
    switch (c.campo) {
    case CamPre::VarMem:
        f.varMem = c.texto;
        break;
    case CamPre::SeImprime:
        f.seImprime = c.texto;
        break;
    case CamPre::Top:
        f.top = c.numero;
        break;
    case CamPre::Left:
        f.left = c.numero;
        break;
    case CamPre::Width:
        f.width = c.numero;
        break;
    case CamPre::Height:
        f.height = c.numero;
        break;
    }
}

const std::vector<FilaModeloBase>& filasPreliq()
{
    // The list is built on the first call and reused, so the Preliq listings share one copy.
    static const std::vector<FilaModeloBase> filas = [] {
        std::vector<FilaModeloBase> r;
        // f is a copy, so the changes do not reach the settlement table.
        for (FilaModeloBase f : FilasModeloLiquid()) {
            if (f.cola == 17 || f.cola == 18)
                continue;
            // The search goes on after a match because a row may have several changes: Cola 127
            // takes five, among them Top from 13725 to 14820 and Left from 10125 to 8695.
            for (const CambioPreliq& c : kCambiosPreliq)
                if (c.cola == f.cola)
                    aplica(f, c);
            r.push_back(f);
        }
        return r;
    }();
    return filas;
}

} // namespace

bool GeneraModeloPreliq(const QString& listado, const QString& modelo, int decimales)
{
    return EscribeModeloBase(listado, modelo, filasPreliq(), decimales);
}

} // namespace velmor
