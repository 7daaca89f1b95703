#pragma once
// The version cycle shared by the table steps of the accounting base: registry
// rows, the backup question, the conversion steps and their notices.

#include "core/FunTablas.h"
#include "core/Sesion.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace velmor::dalvex
{

extern const QString kDalVex; // registry application of the accounting tables

const Base& base();

// Hourglass pointer while it lives (through the shell's pointer function).
class RelojDeArena
{
public:
    RelojDeArena();
    ~RelojDeArena();
    RelojDeArena(const RelojDeArena&) = delete;
    RelojDeArena& operator=(const RelojDeArena&) = delete;
};

// Registry row of a table of the working company; nothing when there is none.
// leido is false when the registry could not be read (error pending).
std::optional<QString> VersionRegistrada(const QString& aplica, const QString& tabla, bool* leido = nullptr);
// The version of the table's registry row; nothing after the error box (unreadable)
// or the missing-row message.
std::optional<QString> VersionDeFila(const QString& tabla);
// Writes the version of the registry row, adding the row when missing; false
// with the error pending.
bool GrabaVersion(const QString& aplica, const QString& tabla, const QString& version);

// True when the table exists or its builder has just made it.
bool ExisteOCrea(const QString& tabla, const std::function<bool()>& crea);
// CtrlVersTabla with the routine's message for an answer it does not know: 0, 1 or -1.
int ControlVersion(const QString& tabla, const QString& rutina);

void AvisoSinFila(const QString& tabla);
void AvisoHecho(const QString& tabla, const QString& version);
// The backup question before a table is upgraded, its text spaced by the given line breaks;
// true when the answer is Yes.
bool HayCopiaDeSeguridad(const QString& tabla, const QString& version, int antes, int entre, int despues);
// The backup question; No stores "0:0" as the last working day and ends the program.
void PreguntaCopia(const QString& tabla, const QString& version);
[[noreturn]] void TerminaConUltimoDia();

// The statements of one conversion step. A failed statement leaves its error
// pending (shown once the step is undone); AnadeCampo shows its own messages.
class Cambios
{
public:
    explicit Cambios(const Base& b)
        : m_base(b)
    {
    }
    const Base& b() const { return m_base; }
    bool sql(const QString& sentencia, const QVariantList& valores = {});
    // AnadeCampo of the table: type word and size as text.
    bool anadeCampo(
        const QString& tabla, const QString& campo, const QString& palabra, const QString& tamano);
    // ALTER TABLE ... ADD COLUMN with the type word; an existing column is an error.
    bool anade(const QString& tabla, const QString& campo, const QString& palabra, int tamano = 0);
    bool borra(const QString& tabla, const QString& campo);
    // Gives a text column a new width through a temporary column, never narrower
    // than its declared width, so that every value is copied back whole (a value
    // that does not fit is refused, never cut).
    bool ensancha(const QString& tabla, const QString& campo, int ancho, const QString& temporal);
    bool pendiente() const { return m_pendiente; }
    void marcaPendiente() { m_pendiente = true; }

private:
    Base m_base;
    bool m_pendiente = false;
};

struct PasoVersion {
    QString desde;
    QString hasta;
    std::function<bool(Cambios&)> cambios;
    bool registra = true; // false: the step leaves the registry row to its caller
};

// Runs, from version v on, each step whose start is v, in order; each step commits
// with its new version in the registry, or is undone whole. v follows the steps.
bool CorrePasos(const QString& aplica, const QString& tabla, QString& v, const QList<PasoVersion>& pasos);

// A table step that is only the cycle: existence, version check and, for an older
// table, its registry row, the backup question, its steps and the done notice.
struct CicloTabla {
    QString tabla; // as the routine spells it
    QString rutina;
    std::function<bool()> crea;
    QList<PasoVersion> pasos = {}; // none: the table keeps its version
    bool avisa = true; // done notice
    QString aplica = kDalVex; // registry application of the routine's own look-up
    // Where given, receives the version the table reached (a version outside the chain runs
    // no step and stays); left alone when the table was found current.
    QString* alcanzada = nullptr;
    // Where given, runs under the table's lock after the steps of an older table, with
    // the version reached; its false is the routine's.
    std::function<bool(const QString&)> tras = {};
};
bool CicloDalVex(const CicloTabla& c);
// The version check and, for an older table, the rest of the cycle under the
// table's upgrade lock (a workstation that comes second finds the work done).
bool ActualizaTabla(const CicloTabla& c);

} // namespace velmor::dalvex
