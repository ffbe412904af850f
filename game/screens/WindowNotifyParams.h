// The records in which a window tells whoever opened it how it ended, each sent
// through an ITemplateSubject of its own type to the observers of that type.
// Every record holds one bool.
#pragma once

// From LogoKTL: true when the user ended the logo, false when its animation did.
struct LogoKTLNotifyParam {
    bool value;
};

// From LogoPelmor: as LogoKTLNotifyParam.
struct LogoPelmorNotifyParam {
    bool value;
};

// From CVariousConfirmWindow: true for "b@02" (yes), false for "b@01" (no).
struct OkCancelVariousConfirmNotifyParam {
    bool value;
};

// From CVariousConfirmWindow's "b@04": always true.
struct StopVariousConfirmNotifyParam {
    bool value;
};

// From CVariousConfirmWindow's "b@03": always true.
struct GeneralOkNotifyParam {
    bool value;
};

// From ErrorWindow's "b@03": always true.
struct ErrorNotifyParam {
    bool value;
};

// From CGameEndWindow when its closing animation ended: always true.
struct BattleResultNotifyParam {
    bool value;
};

// From CGameResultWindow's "b@ok": always true.
struct GameResultNotifyParam {
    bool value;
};
